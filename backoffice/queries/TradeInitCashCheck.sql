-- An initialised account's cash per currency (its units' cash) against the broker's counter,
-- for holders of menu 8103 of the account's company; the columns of the day-end check, with
-- CASHDIFF what the counter holds beyond the account.
select * from (
  select k.l_date L_DATE, coalesce(ch.vc_channel_no, '') VC_BRANCH_CODE, k.l_fund_id L_FUND_ID,
         coalesce(b.vc_capital_account, '') VC_CAPITAL_ACCOUNT, round(coalesce(u.cash, 0), 2) EN_CURRENT_BALANCE,
         coalesce(r.en_current_cash, 0) EN_CURRENT_CASH,
         round(coalesce(r.en_current_cash, 0) - coalesce(u.cash, 0), 2) CASHDIFF,
         coalesce(c.en_total_fee_qt, 0) EN_TOTAL_FEE_QT, f.vc_fund_name VC_FUND_NAME,
         (select min(a.l_asset_id) from tasset a where a.l_fund_id = k.l_fund_id) L_DEFAULT_ASSET,
         f.l_business_date L_BUSINESS_DATE, k.vc_currency_no VC_CURRENCY_NO
    from (select l_fund_id, vc_currency_no, max(l_date) l_date
            from (select l_fund_id, vc_currency_no, l_date from tbrokercash
                  union all select l_fund_id, vc_currency_no, l_date from tassetday) v
           group by l_fund_id, vc_currency_no) k
         join tfundinfo f on f.l_fund_id = k.l_fund_id
         left join (select l_fund_id, vc_currency_no, sum(en_current_cash) cash from tassetday
                     group by l_fund_id, vc_currency_no) u on u.l_fund_id = k.l_fund_id and u.vc_currency_no = k.vc_currency_no
         left join tbrokercash r on r.l_fund_id = k.l_fund_id and r.vc_currency_no = k.vc_currency_no
         left join tclearassetday c on c.l_fund_id = k.l_fund_id and c.vc_currency_no = k.vc_currency_no
         left join tfundbroker b on b.l_fund_id = k.l_fund_id
         left join tchannelroute ch on ch.l_channel_serial = b.l_securities_branch
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8103')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID, x.VC_CURRENCY_NO
