-- Positions after clearing against the counter of the broker, per account and security of the
-- company of the caller, for holders of the check window (menu 8102); the differences are what
-- the counter holds beyond the clearing.
select * from (
  select k.l_date L_DATE, coalesce(ch.vc_channel_no, '') VC_BRANCH_CODE,
         coalesce(b.vc_capital_account, '') VC_CAPITAL_ACCOUNT, k.l_fund_id L_FUND_ID,
         coalesce(s.vc_stock_name, '') VC_STOCK_NAME, coalesce(s.c_market_no, '') C_MARKET_NO,
         coalesce(s.vc_report_code, k.vc_inter_code) VC_REPORT_CODE,
         coalesce(r.l_current_amount, 0) BRANCHCURRENTAMOUNT, coalesce(c.l_current_amount, 0) CLEARCURRENTAMOUNT,
         coalesce(r.l_current_amount, 0) - coalesce(c.l_current_amount, 0) CURRENTAMOUNTDIFF,
         coalesce(r.en_last_price, 0) BRANCHLASTPRICE, coalesce(c.en_last_price, 0) CLEARLASTPRICE,
         round(coalesce(r.en_last_price, 0) - coalesce(c.en_last_price, 0), 4) LASTPRICEDIFF,
         coalesce(r.l_enable_amount, 0) L_ENABLE_AMOUNT, f.vc_fund_name VC_FUND_NAME,
         (select min(a.l_asset_id) from tasset a where a.l_fund_id = k.l_fund_id) L_DEFAULT_ASSET,
         coalesce(r.vc_stockholder_id, '') VC_STOCKHOLDER_ID, coalesce(r.vc_bind_seat, '') VC_BIND_SEAT,
         f.l_business_date L_BUSINESS_DATE, k.vc_inter_code VC_INTER_CODE
    from (select l_fund_id, vc_inter_code, max(l_date) l_date
            from (select l_fund_id, vc_inter_code, l_date from tclearstock
                  union all select l_fund_id, vc_inter_code, l_date from tbrokerstock) u
           group by l_fund_id, vc_inter_code) k
         join tfundinfo f on f.l_fund_id = k.l_fund_id
         left join tstockinfo s on s.vc_inter_code = k.vc_inter_code
         left join tclearstock c on c.l_fund_id = k.l_fund_id and c.vc_inter_code = k.vc_inter_code
         left join tbrokerstock r on r.l_fund_id = k.l_fund_id and r.vc_inter_code = k.vc_inter_code
         left join tfundbroker b on b.l_fund_id = k.l_fund_id
         left join tchannelroute ch on ch.l_channel_serial = b.l_securities_branch
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8102')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID, x.VC_INTER_CODE
