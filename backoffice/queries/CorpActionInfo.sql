-- The corporate actions for holders of menu 8105, with the security's name and report code and
-- the holding of the caller's company in it (L_SUM_AMOUNT, L_COMPANY_NO).
select * from (
  select t.l_corpaction_group_no L_CORPACTION_GROUP_NO, t.l_intergroup_no L_INTERGROUP_NO, t.c_market_no C_MARKET_NO,
         t.vc_inter_code VC_INTER_CODE, coalesce(s.vc_stock_name, '') VC_STOCK_NAME, t.vc_business_type VC_BUSINESS_TYPE,
         t.c_manvol_flag C_MANVOL_FLAG, t.c_default_chosen C_DEFAULT_CHOSEN, t.l_ex_date L_EX_DATE,
         t.l_deal_date L_DEAL_DATE, t.en_dividend_price EN_DIVIDEND_PRICE, t.en_issue_price EN_ISSUE_PRICE,
         t.en_stock_rate EN_STOCK_RATE, t.en_split_rate EN_SPLIT_RATE, t.vc_currency VC_CURRENCY,
         t.en_tax_price EN_TAX_PRICE, t.en_tax_rate EN_TAX_RATE, t.en_face_value EN_FACE_VALUE,
         t.vc_scrip_code VC_SCRIP_CODE, t.l_scripstart_date L_SCRIPSTART_DATE, t.l_scripend_date L_SCRIPEND_DATE,
         t.l_announcement_date L_ANNOUNCEMENT_DATE, t.l_record_date L_RECORD_DATE, t.c_execute_flag C_EXECUTE_FLAG,
         t.vc_corpaction_notes VC_CORPACTION_NOTES, t.l_date L_DATE, t.l_lastupdate_date L_LASTUPDATE_DATE,
         t.l_operator_no L_OPERATOR_NO, t.c_valid_flag C_VALID_FLAG, t.c_deal_flag C_DEAL_FLAG,
         t.c_source_flag C_SOURCE_FLAG, t.c_status_flag C_STATUS_FLAG, t.l_corpaction_no L_CORPACTION_NO,
         coalesce(s.vc_report_code, t.vc_inter_code) VC_REPORT_CODE, t.l_modify_no L_MODIFY_NO,
         coalesce(h.amount, 0) L_SUM_AMOUNT,
         o.l_company_no L_COMPANY_NO
    from tcorpactioninfo t left join tstockinfo s on s.vc_inter_code = t.vc_inter_code
         join toperator o on o.l_operator_no = :caller_operator_no
         -- the company's holdings summed once, not once per action
         left join (select u.vc_inter_code, f.l_company_no, sum(u.l_current_amount) amount
                      from tunitstock u join tfundinfo f on f.l_fund_id = u.l_fund_id
                     where u.c_position_direction = '1' group by u.vc_inter_code, f.l_company_no) h
                on h.vc_inter_code = t.vc_inter_code and h.l_company_no = o.l_company_no
   where exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8105')) x
 where 1 = 1 {conditions}
 order by x.L_CORPACTION_GROUP_NO, x.L_INTERGROUP_NO
