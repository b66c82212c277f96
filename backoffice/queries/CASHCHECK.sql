-- Cash after clearing against the counter of the broker, per account and currency of the
-- company of the caller, for holders of the check window (menu 8102). CASHDIFF is what the counter holds
-- beyond the clearing.
select * from (
  select k.l_date L_DATE, coalesce(ch.vc_channel_no, '') VC_BRANCH_CODE, k.l_fund_id L_FUND_ID,
         coalesce(b.vc_capital_account, '') VC_CAPITAL_ACCOUNT,
         coalesce(c.en_current_balance, 0) EN_CURRENT_BALANCE, coalesce(r.en_current_cash, 0) EN_CURRENT_CASH,
         round(coalesce(r.en_current_cash, 0) - coalesce(c.en_current_balance, 0), 2) CASHDIFF,
         coalesce(c.en_total_fee_qt, 0) EN_TOTAL_FEE_QT, f.vc_fund_name VC_FUND_NAME,
         (select min(a.l_asset_id) from tasset a where a.l_fund_id = k.l_fund_id) L_DEFAULT_ASSET,
         f.l_business_date L_BUSINESS_DATE, k.vc_currency_no VC_CURRENCY_NO
    from (select l_fund_id, vc_currency_no, max(l_date) l_date
            from (select l_fund_id, vc_currency_no, l_date from tclearassetday
                  union all select l_fund_id, vc_currency_no, l_date from tbrokercash) u
           group by l_fund_id, vc_currency_no) k
         join tfundinfo f on f.l_fund_id = k.l_fund_id
         left join tclearassetday c on c.l_fund_id = k.l_fund_id and c.vc_currency_no = k.vc_currency_no
         left join tbrokercash r on r.l_fund_id = k.l_fund_id and r.vc_currency_no = k.vc_currency_no
         left join tfundbroker b on b.l_fund_id = k.l_fund_id
         left join tchannelroute ch on ch.l_channel_serial = b.l_securities_branch
   where f.l_company_no = (select o.l_company_no from toperator o where o.l_operator_no = :caller_operator_no)
     and exists (select 1 from topmenurights m where m.l_operator_no = :caller_operator_no and m.vc_menu_no = '8102')) x
 where 1 = 1 {conditions}
 order by x.L_FUND_ID, x.VC_CURRENCY_NO
